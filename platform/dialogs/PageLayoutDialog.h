#pragma once
// The page set-up of a printer that is none of the system's (PDF output, which Qt's page set-up does not serve):
// paper size, orientation and margins in millimetres over a QPageLayout, captioned in Qt's own words, so that
// it speaks the language of Qt's translation.
// Controls carry object names: "page_size" (the sizes), "page_portrait", "page_landscape", "margin_left",
// "margin_top", "margin_right", "margin_bottom" (millimetres); the buttons sit in "page_buttons".
#include <QDialog>
#include <QPageLayout>
#include <QPageSize>

#include <array>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace platform {

class PageLayoutDialog : public QDialog
{
public:
    explicit PageLayoutDialog(const QPageLayout& layout, QWidget* owner = nullptr);

    // The layout as the controls show it, its margins in millimetres.
    QPageLayout pageLayout() const;

private:
    QWidget* makePaperBox(const QPageLayout& layout);
    QWidget* makeOrientationBox(const QPageLayout& layout);
    QWidget* makeMarginsBox(const QPageLayout& layout);
    void limitMargins();

    std::vector<QPageSize> m_sizes;
    QComboBox* m_size = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    std::array<QDoubleSpinBox*, 4> m_margins{};  // left, top, right, bottom
};

}  // namespace platform

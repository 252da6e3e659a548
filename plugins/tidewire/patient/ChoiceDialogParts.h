#pragma once
// What the two choice dialogs of a download share: a label and its value on one row, both named by their ids,
// and the tick or cross that tells at a glance whether the two sides agree.
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace tidewire::patient {

// Adds "label   value" as the next row of the grid; the value wraps and may span `lines` lines of text.
QLabel* addLabelledValue(QGridLayout& grid, const QString& label, int labelId, const QString& value, int valueId,
                         int lines = 1);

// A 48 x 48 picture drawn in code: a green tick when the sides agree, else a red cross. It has no meta-object
// of its own, so it is found among a dialog's widgets by its type (dynamic_cast), not by findChild.
class AgreementMark final : public QWidget
{
public:
    AgreementMark(bool agree, QWidget* parent);
    bool ShowsTick() const { return m_agree; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_agree;
};

}  // namespace tidewire::patient

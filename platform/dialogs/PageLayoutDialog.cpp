/*
 * Builds a page set-up dialog from a QPageLayout and reads the edited layout back from its
 * controls. The constructor builds the paper, orientation and margin boxes in that order. The
 * paper box fills m_sizes in the same order as the size combo's items. limitMargins reads the
 * combo and the landscape button and caps each margin spin box at a third of the paper across that
 * side. pageLayout assembles size, orientation and millimetre margins from the controls' current
 * state.
 */
#include "platform/dialogs/PageLayoutDialog.h"

#include "platform/dialogs/WidgetFace.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {
namespace {

// Indices into m_margins, in the same order as the sides array in makeMarginsBox and the across
// array in limitMargins.
enum MarginSide { kLeft, kTop, kRight, kBottom };

// The sizes offered; a layout's own size that is not among them is offered too.
constexpr QPageSize::PageSizeId kOfferedSizes[] = {
    QPageSize::A3,     QPageSize::A4,    QPageSize::A5,        QPageSize::A6,      QPageSize::B4,
    QPageSize::B5,     QPageSize::Letter, QPageSize::Legal,    QPageSize::Executive, QPageSize::Tabloid,
};

// No margin takes more than a third of the paper across it, so that a printable area always remains.
constexpr double kLargestMarginShare = 1.0 / 3.0;

// Qt's own texts for the controls Qt's page set-up has, so that its translation serves this dialog too.
QString QtText(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

QString Capitalised(QString text)
{
    // Only the first character is raised, so Qt's lower-case captions such as "left margin" read
    // as form labels.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

}  // namespace

PageLayoutDialog::PageLayoutDialog(const QPageLayout& layout, QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QtText("QPrintPreviewDialog", "Page Setup"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("page_buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(makePaperBox(layout));
    column->addWidget(makeOrientationBox(layout));
    column->addWidget(makeMarginsBox(layout));
    column->addWidget(buttons);
    // As wide as its title needs, with the window's caption buttons beside it.
    column->addItem(new QSpacerItem(TitleWidth(windowTitle(), font()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    // Sets the first maxima; lowering a spin box's maximum below its value pulls the value down,
    // so an incoming margin over a third of the paper is reduced here.
    limitMargins();
}

QWidget* PageLayoutDialog::makePaperBox(const QPageLayout& layout)
{
    // The offered sizes come first; a valid layout size equivalent to none of them is appended, so
    // each combo index maps straight into m_sizes.
    for (const QPageSize::PageSizeId id : kOfferedSizes)
        m_sizes.emplace_back(id);
    const QPageSize current = layout.pageSize();
    auto same = [&current](const QPageSize& size) { return size.isEquivalentTo(current); };
    if (current.isValid() && std::none_of(m_sizes.begin(), m_sizes.end(), same))
        m_sizes.push_back(current);

    auto* box = new QGroupBox(QtText("QPageSetupWidget", "Paper"), this);
    m_size = new QComboBox(box);
    m_size->setObjectName(QStringLiteral("page_size"));
    for (const QPageSize& size : m_sizes)
        m_size->addItem(size.name());
    const auto found = std::find_if(m_sizes.begin(), m_sizes.end(), same);
    // No equivalent entry is found only for an invalid layout size, which selects index 1, A4.
    m_size->setCurrentIndex(found == m_sizes.end() ? 1 : static_cast<int>(found - m_sizes.begin()));
    // Connected after the initial selection, so limitMargins cannot run before the margin spin
    // boxes exist.
    connect(m_size, &QComboBox::currentIndexChanged, this, [this] { limitMargins(); });
    auto* form = new QFormLayout(box);
    form->addRow(QtText("QPageSetupWidget", "Page size:"), m_size);
    return box;
}

QWidget* PageLayoutDialog::makeOrientationBox(const QPageLayout& layout)
{
    auto* box = new QGroupBox(QtText("QPageSetupWidget", "Orientation"), this);
    m_portrait = new QRadioButton(QtText("QPageSetupWidget", "Portrait"), box);
    m_portrait->setObjectName(QStringLiteral("page_portrait"));
    m_landscape = new QRadioButton(QtText("QPageSetupWidget", "Landscape"), box);
    m_landscape->setObjectName(QStringLiteral("page_landscape"));
    (layout.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    // Only the landscape button is watched: the two buttons are exclusive siblings in one box, so
    // its toggled signal fires on every change of orientation.
    connect(m_landscape, &QRadioButton::toggled, this, [this] { limitMargins(); });
    auto* row = new QHBoxLayout(box);
    row->addWidget(m_portrait);
    row->addWidget(m_landscape);
    row->addStretch();
    return box;
}

QWidget* PageLayoutDialog::makeMarginsBox(const QPageLayout& layout)
{
    auto* box = new QGroupBox(QtText("QPageSetupWidget", "Margins"), this);
    // Margins are read and edited in millimetres, whatever unit the layout itself keeps.
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    struct Side
    {
        const char* name;
        const char* caption;
        double value;
    };
    const Side sides[] = {{"margin_left", "left margin", margins.left()},
                          {"margin_top", "top margin", margins.top()},
                          {"margin_right", "right margin", margins.right()},
                          {"margin_bottom", "bottom margin", margins.bottom()}};
    auto* form = new QFormLayout(box);
    const QString unit = QLatin1Char(' ') + QtText("QPageSetupWidget", "mm");
    // sides follows MarginSide order, so the spin box stored at each index is the one pageLayout
    // reads for that side.
    for (size_t side = 0; side < m_margins.size(); ++side) {
        auto* spin = new QDoubleSpinBox(box);
        spin->setObjectName(QString::fromLatin1(sides[side].name));
        spin->setDecimals(2);
        spin->setSuffix(unit);
        // The wide provisional range keeps setValue from clamping the layout's margin before
        // limitMargins narrows it.
        spin->setRange(0, 1000);
        spin->setValue(sides[side].value);
        form->addRow(Capitalised(QtText("QPageSetupWidget", sides[side].caption)), spin);
        m_margins[side] = spin;
    }
    return box;
}

// Each margin's upper bound follows the paper as it now lies.
void PageLayoutDialog::limitMargins()
{
    const QPageLayout::Orientation orientation =
        m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Zero margins make fullRect the whole sheet as it lies; A4 landscape gives 297 by 210 mm.
    const QSizeF paper = QPageLayout(m_sizes[static_cast<size_t>(m_size->currentIndex())], orientation, QMarginsF())
                             .fullRect(QPageLayout::Millimeter)
                             .size();
    // Left and right margins are bounded by the width, top and bottom by the height; A4 portrait
    // caps left at 70 mm and top at 99 mm.
    const double across[] = {paper.width(), paper.height(), paper.width(), paper.height()};
    for (size_t side = 0; side < m_margins.size(); ++side)
        m_margins[side]->setMaximum(across[side] * kLargestMarginShare);
}

QPageLayout PageLayoutDialog::pageLayout() const
{
    const QPageLayout::Orientation orientation =
        m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QMarginsF margins(m_margins[kLeft]->value(), m_margins[kTop]->value(), m_margins[kRight]->value(),
                            m_margins[kBottom]->value());
    // The margins come back as entered, already held under the third-of-paper bounds by the spin
    // boxes.
    return QPageLayout(m_sizes[static_cast<size_t>(m_size->currentIndex())], orientation, margins,
                       QPageLayout::Millimeter);
}

}  // namespace platform

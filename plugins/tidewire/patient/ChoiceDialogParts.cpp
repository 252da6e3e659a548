/*
 * Builds the parts both choice dialogs share. addLabelledValue appends a caption and a wrapping
 * value label as one new grid row, each named by its numeric id so it can be found by object name.
 * AgreementMark paints a fixed-size tick or cross with QPainter.
 */
#include "ChoiceDialogParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace tidewire::patient {

namespace {

constexpr int kMarkSize = 48;
const QColor kTickColour(0, 150, 60);
const QColor kCrossColour(200, 30, 30);

}  // namespace

QLabel* addLabelledValue(QGridLayout& grid, const QString& label, int labelId, const QString& value, int valueId,
                         int lines)
{
    // Each call fills one whole row, so rowCount() is taken as the index of the next free row.
    const int row = grid.rowCount();
    auto* caption = new QLabel(label);
    caption->setObjectName(QString::number(labelId));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* shown = new QLabel(value);
    shown->setObjectName(QString::number(valueId));
    shown->setWordWrap(true);
    shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The minimum height reserves `lines` lines of text. For example, lines = 3 with a 16-pixel
    // line spacing gives 48 pixels, so a long value has room to wrap.
    shown->setMinimumHeight(shown->fontMetrics().lineSpacing() * lines);
    grid.addWidget(caption, row, 0);
    grid.addWidget(shown, row, 1);
    return shown;
}

AgreementMark::AgreementMark(bool agree, QWidget* parent) : QWidget(parent), m_agree(agree)
{
    // A fixed size keeps layouts from stretching the mark, and the painting coordinates below
    // assume exactly this 48 x 48 area.
    setFixedSize(kMarkSize, kMarkSize);
}

QSize AgreementMark::sizeHint() const
{
    return {kMarkSize, kMarkSize};
}

void AgreementMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_agree) {
        painter.setPen(QPen(kTickColour, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The tick runs from the left middle, down near the bottom, and up to the top right,
        // staying inside the box with a 7-pixel round-capped pen.
        const QPointF tick[] = {{8, 26}, {19, 38}, {40, 10}};
        painter.drawPolyline(tick, 3);
    } else {
        painter.setPen(QPen(kCrossColour, 7, Qt::SolidLine, Qt::RoundCap));
        // The cross's two diagonals leave a 10-pixel margin on each side.
        painter.drawLine(QPointF(10, 10), QPointF(38, 38));
        painter.drawLine(QPointF(38, 10), QPointF(10, 38));
    }
}

}  // namespace tidewire::patient

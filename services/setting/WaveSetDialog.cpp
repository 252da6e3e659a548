/*
 * Builds a modal dialog showing one device class's eight channels as a grid: a header row, then
 * one row per channel with an enabled box, a visible box and an order spin box. The constructor
 * keeps a copy of the configuration and pointers to each row's controls in three arrays indexed by
 * channel id. Pressing OK runs OnOK, which closes the dialog only when the order numbers all
 * differ. config() rebuilds a configuration from that copy and the controls' current state, so it
 * should be read after the dialog has been accepted.
 */
#include "WaveSetDialog.h"

#include "OperateXML.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/WidgetFace.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace setting {
namespace {

// Grid coordinates: row 0 holds the captions, and channel i sits in row i + 1.
constexpr int kHeaderRow = 0;
constexpr int kNameColumn = 0;
constexpr int kEnabledColumn = 1;
constexpr int kVisibleColumn = 2;
constexpr int kOrderColumn = 3;

// For example, prefix "wave_order_" with index 3 gives "wave_order_3".
QString ChannelObjectName(const char* prefix, int index)
{
    return QString::fromLatin1(prefix) + QString::number(index);
}

}  // namespace

// The warning text and caption are copied into members because OnOK still needs them after `texts`
// may be gone.
WaveSetDialog::WaveSetDialog(const WaveConfig& config, const WaveSetTexts& texts, QWidget* parent)
    : QDialog(parent), m_config(config), m_orderTwice(texts.orderTwice), m_caption(texts.caption)
{
    setWindowTitle(texts.caption);

    auto* device = new QLabel(texts.device + QLatin1String(": ") + WaveDeviceLabel(config.deviceClass), this);
    device->setObjectName(QStringLiteral("wave_device"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(texts.channel, this), kHeaderRow, kNameColumn);
    grid->addWidget(new QLabel(texts.enabled, this), kHeaderRow, kEnabledColumn);
    grid->addWidget(new QLabel(texts.visible, this), kHeaderRow, kVisibleColumn);
    grid->addWidget(new QLabel(texts.order, this), kHeaderRow, kOrderColumn);
    for (int i = 0; i < kWaveChannelCount; ++i) {
        const QString& translated = texts.channelNames[static_cast<size_t>(i)];
        // An empty translated name falls back to the name the configuration stores. The stored
        // name itself is never changed.
        addChannelRow(*grid, i, translated.isEmpty() ? config.channels[static_cast<size_t>(i)].name : translated);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("wave_buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(texts.ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.cancel);
    // OK goes through OnOK instead of straight to accept, so that a repeated order number keeps
    // the dialog open. Cancel rejects at once.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(device);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // The window manager draws the title beside its caption buttons: the dialog keeps room for both.
    layout->addItem(new QSpacerItem(platform::TitleWidth(texts.caption, font()), 0, QSizePolicy::Minimum,
                                    QSizePolicy::Fixed));
}

void WaveSetDialog::addChannelRow(QGridLayout& grid, int index, const QString& shownName)
{
    // Channel rows run from 1 to kWaveChannelCount, below the header row.
    const int row = kHeaderRow + 1 + index;
    const WaveChannel& channel = m_config.channels[index];
    auto* name = new QLabel(shownName, this);
    name->setObjectName(ChannelObjectName("wave_name_", index));

    m_enabled[index] = new QCheckBox(this);
    m_enabled[index]->setObjectName(ChannelObjectName("wave_enabled_", index));
    m_enabled[index]->setChecked(channel.enabled);

    // A channel that is not enabled is never drawn, so its visible mark only counts once it is enabled.
    m_visible[index] = new QCheckBox(this);
    m_visible[index]->setObjectName(ChannelObjectName("wave_visible_", index));
    m_visible[index]->setChecked(channel.visible);
    m_visible[index]->setEnabled(channel.enabled);
    // The visible box keeps its checked state while it is disabled, and config() reads that state
    // whatever the enabled box shows.
    connect(m_enabled[index], &QCheckBox::toggled, m_visible[index], &QWidget::setEnabled);

    m_order[index] = new QSpinBox(this);
    m_order[index]->setObjectName(ChannelObjectName("wave_order_", index));
    // QSpinBox clamps setValue to this range, so a stored order outside 1..kWaveChannelCount is
    // shown at the nearer end.
    m_order[index]->setRange(1, kWaveChannelCount);
    m_order[index]->setValue(channel.order);

    grid.addWidget(name, row, kNameColumn);
    grid.addWidget(m_enabled[index], row, kEnabledColumn, Qt::AlignCenter);
    grid.addWidget(m_visible[index], row, kVisibleColumn, Qt::AlignCenter);
    grid.addWidget(m_order[index], row, kOrderColumn);
}

// `taken` is indexed by the order value itself. Slot 0 is never used, because every spin box
// starts at 1. For example, with orders 1, 2, 3, 3 the second 3 finds taken[3] already set and the
// result is false. Eight distinct values in 1..8 can only be a permutation of them.
bool WaveSetDialog::OrderNumbersDiffer() const
{
    std::array<bool, kWaveChannelCount + 1> taken{};
    for (const QSpinBox* order : m_order) {
        bool& seen = taken[static_cast<size_t>(order->value())];
        if (seen)
            return false;
        seen = true;
    }
    return true;
}

// On a repeated order number, a warning is shown and the dialog stays open, so the user can fix
// the numbers and press OK again.
void WaveSetDialog::OnOK()
{
    if (OrderNumbersDiffer()) {
        accept();
        return;
    }
    platform::MessageBoxRequest request;
    request.owner = this;
    request.text = m_orderTwice;
    request.caption = m_caption;
    request.icon = platform::MessageIcon::Warning;
    platform::ShowMessageBox(request);
}

WaveConfig WaveSetDialog::config() const
{
    // The device class and the channel names come unchanged from the copy made at construction.
    // Only the flags and the order are taken from the controls.
    WaveConfig edited = m_config;
    for (int i = 0; i < kWaveChannelCount; ++i) {
        edited.channels[i].enabled = m_enabled[i]->isChecked();
        edited.channels[i].visible = m_visible[i]->isChecked();
        edited.channels[i].order = m_order[i]->value();
    }
    return edited;
}

}  // namespace setting

#pragma once
// The wave-settings dialog: the eight channels of one device class with their enabled and visible marks and
// their order. It edits a copy of the configuration; the caller stores `config()` after OK. OK is refused with a
// message while two channels share an order number. The channels are named in the language of the texts; the
// names the configuration stores stay as they are. The dialog is at least as wide as its title needs.
// Controls carry object names: "wave_device", and per channel i "wave_name_i", "wave_enabled_i",
// "wave_visible_i", "wave_order_i"; the buttons sit in "wave_buttons".
#include "WaveConfig.h"
#include "WaveSetTexts.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGridLayout;
class QSpinBox;

namespace setting {

class WaveSetDialog : public QDialog
{
public:
    WaveSetDialog(const WaveConfig& config, const WaveSetTexts& texts, QWidget* parent = nullptr);

    // The configuration as the controls now show it.
    WaveConfig config() const;

private:
    void addChannelRow(QGridLayout& grid, int index, const QString& shownName);
    bool OrderNumbersDiffer() const;
    void OnOK();

    WaveConfig m_config;
    QString m_orderTwice;
    QString m_caption;
    std::array<QCheckBox*, kWaveChannelCount> m_enabled{};
    std::array<QCheckBox*, kWaveChannelCount> m_visible{};
    std::array<QSpinBox*, kWaveChannelCount> m_order{};
};

}  // namespace setting

/*
 * Test data source whose answers come only from constructor arguments: card flag, model family
 * text, mode capabilities, oximetry and ventilation flags, with therapy bits fixed at 0 and
 * everything else left to MinimalSource.
 */
#pragma once
// A data source that names a device model and its capabilities, and nothing else.
#include "tests/support/MinimalSource.h"

struct ModelSource : MinimalSource
{
    ModelSource(bool card, QString family, int modes = 0, int oximetry = 0, int ventilation = 0)
        : card(card), family(std::move(family)), modes(modes), oximetry(oximetry), ventilation(ventilation)
    {
    }
    int IsSDCard() override { return card ? 1 : 0; }
    QString GetModelFamilyText() override { return family; }
    int GetModeCapabilities() override { return modes; }
    int HasOximetry() override { return oximetry; }
    int HasVentilationData() override { return ventilation; }
    // Always 0 here; a test that needs therapy bits overrides this again.
    int GetTherapyTypeBits() override { return 0; }

    bool card;
    QString family;
    int modes;
    int oximetry;
    int ventilation;
};

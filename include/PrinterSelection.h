#pragma once
// The printer that the program prints on, as the plug-in host's page set-up chooses it: kept as two
// properties of the application object (UiContext::app). Unset until the user confirms a page set-up.
inline constexpr const char* kSelectedPrinterProperty = "selectedPrinterName";     // QString
inline constexpr const char* kSelectedPageLayoutProperty = "selectedPageLayout";   // QPageLayout

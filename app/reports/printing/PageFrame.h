#pragma once
// The title and the footer line of every printed report page; the detail view's pages use them too.
#include <string>

class CIDataIO;
struct PrintInfo;

namespace platform {
class DrawContext;
}

// The language key of the page title for the source's device class.
std::string PrintHeaderKey(CIDataIO& source);

// The title, centred at (width / 2, 100) in a 25-point font of the program's face.
void DrawPageHeader(platform::DrawContext& dc, int width);

// "Page: N / M" left at (80, footerY) and the company name right-aligned at (width - 100, footerY).
void DrawPageFooter(platform::DrawContext& dc, const PrintInfo& info, int footerY, int width);

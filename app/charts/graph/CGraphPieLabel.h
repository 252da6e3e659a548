// The label of one pie slice while a pie is drawn: its leader line, where its text goes, the side of the pie
// it stands on (0-3) and the text.
#pragma once

#include "platform/draw/GdiTypes.h"

#include <QString>

struct CGraphPieLabel {
    platform::POINT m_lineStart{0, 0};
    platform::POINT m_lineEnd{0, 0};
    platform::POINT m_textPos{0, 0};
    int m_side = 0;
    QString m_text;
};

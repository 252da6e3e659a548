#pragma once
// The detail view's small pictures, drawn in code once per process: the zoom icons (idle, in, out), the back
// icon, the two flow step buttons and the cursor marker.
#include <QImage>

struct DetailPictures
{
    QImage zoomIdle;   // 51 x 51
    QImage zoomIn;
    QImage zoomOut;
    QImage back;       // 32 x 32
    QImage stepLater;  // 20 x 22
    QImage stepEarlier;
    QImage cursorMarker;  // 20 x 22

    static const DetailPictures& Get();
};

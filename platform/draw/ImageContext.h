// A memory context: a QImage with a drawing context on it. It starts white, and is the source that block
// transfers copy from.
#pragma once

#include "platform/draw/QPainterContext.h"

#include <QImage>

namespace platform {

class ImageContext : public QPainterContext {
public:
    // A blank (white) bitmap of the given size in device pixels.
    ImageContext(int width, int height);
    // A context holding a copy of the picture, e.g. to copy it elsewhere with BitBlt or StretchBlt.
    explicit ImageContext(const QImage& picture);
    ~ImageContext() override;

    bool IsPrinting() const override { return false; }
    const QImage* Bitmap() const override { return &m_image; }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
};

} // namespace platform

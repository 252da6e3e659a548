/*
 * Builds a QImage and attaches a painter to it on construction, then detaches before the image is
 * destroyed.
 */
#include "platform/draw/ImageContext.h"

#include <algorithm>

namespace platform {

// Negative sizes become zero; a zero-sized image gets no painter, so drawing on it fails.
ImageContext::ImageContext(int width, int height)
    : QPainterContext(false), m_image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)
{
    m_image.fill(Qt::white);
    attach(m_image);
}

ImageContext::ImageContext(const QImage& picture)
    : QPainterContext(false), m_image(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied))
{
    attach(m_image);
}

ImageContext::~ImageContext()
{
    detach();
}

} // namespace platform

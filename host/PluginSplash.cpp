/*
 * Draws the start-up window: a picture loaded once and, for each ShowText, a copy of it with one
 * line of text, which paintEvent draws.
 */
#include "host/PluginSplash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QPainter>

#include <thread>

namespace {

// The size of the window without a picture: 360 x 185 dialog units.
constexpr int kPlainWidth = 540;
constexpr int kPlainHeight = 300;
const QColor kPlainColour(24, 48, 80);
constexpr int kTextLeft = 10;
constexpr int kTextRise = 15;
constexpr int kTextCellHeight = 13;

}  // namespace

PluginSplash::PluginSplash(const QString& programFolder)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Without a program folder no load is tried; a failed load leaves the picture null and falls
    // back to the plain panel.
    if (!programFolder.isEmpty())
        m_picture.load(QDir(programFolder).filePath(QString::fromLatin1(kSplashImage)));
    if (m_picture.isNull()) {
        m_picture = QImage(kPlainWidth, kPlainHeight, QImage::Format_RGB32);
        m_picture.fill(kPlainColour);
    }
    m_shown = m_picture;
    setFixedSize(m_picture.size());
    move(0, 0);
}

QImage PluginSplash::Compose(const QString& text)
{
    // Drawing goes onto a converted copy, so the stored picture stays free of text and each call
    // starts from the clean picture.
    QImage image = m_picture.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    QFont font(m_language["SystemFont"]);
    font.setPixelSize(kTextCellHeight);
    font.setWeight(QFont::Thin);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect line(kTextLeft, image.height() - kTextRise, image.width() - kTextLeft, kTextRise);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    return image;
}

void PluginSplash::ShowText(QString text)
{
    std::this_thread::yield();
    // The composed image is kept even while the window is hidden, so the window shows the latest
    // text once it appears.
    m_shown = Compose(text);
    if (!isVisible())
        return;
    repaint();
    // User input is held back, so nothing can be clicked while start-up is still running.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void PluginSplash::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, m_shown);
}

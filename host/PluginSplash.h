#pragma once
// The start-up window: the splash picture with one line of text at its foot, shown at the top left of the
// screen, without caption, above other windows, while the host loads its menus and plug-ins.
#include "LanguageMap.h"

#include <QImage>
#include <QString>
#include <QWidget>

inline constexpr const char* kSplashImage = "Image/splash4.bmp";

class PluginSplash : public QWidget
{
public:
    // `programFolder` holds the picture; without it the window is a plain dark panel of the same size.
    explicit PluginSplash(const QString& programFolder);

    // The splash's own copy of the language table (the text font's face is its "SystemFont").
    LanguageMap& Language() { return m_language; }

    // Shows the picture with `text` drawn in white at x 10, its top 15 pixels above the foot, at once
    // (without waiting for the event loop; input is not handled meanwhile).
    void ShowText(QString text);

    // The picture with the text as ShowText draws it.
    QImage Compose(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LanguageMap m_language;
    QImage m_picture;
    QImage m_shown;
};

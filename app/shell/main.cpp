// The Quillon program.
#include "app/shell/QuillonPlatformApp.h"
#include "platform/draw/FaceSubstitutes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    platform::InstallFaceSubstitutes();
    CQuillonPlatformApp theApp;
    if (!theApp.InitInstance(application.arguments().mid(1)))
        return 1;
    return application.exec();
}

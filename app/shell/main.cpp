// The Quillon program.
#include "app/shell/QuillonApplication.h"
#include "app/shell/QuillonPlatformApp.h"
#include "platform/draw/FaceSubstitutes.h"

int main(int argc, char** argv)
{
    QuillonApplication application(argc, argv);
    platform::InstallFaceSubstitutes();
    CQuillonPlatformApp theApp;
    // The start-up gets the arguments without the program name; a failed start exits with 1 and
    // skips the event loop.
    if (!theApp.InitInstance(application.arguments().mid(1)))
        return 1;
    return application.exec();
}

// The measurement program.
#include "measure/velmora.h"
#include "platform/core/commandline.h"
#include "platform/qt/graphiccontrol.h"
#include "platform/qt/vclapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // What Qt left of argv, before any of it becomes text.
    platform::SetCommandLine(argc, argv);
    platform::LoadQtTranslations();
    platform::SetApplicationTitle(QString::fromUtf8("Velmora Davadiziru"));
    // A control that fails while Qt repaints it reports as every handler does.
    platform::SetPaintErrorHandler([](const std::exception& e) { platform::ShowException(e); });
    TForm1 form;
    form.show();
    return app.exec();
}

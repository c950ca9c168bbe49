// The measurement program.
#include "measure/velmora.h"
#include "platform/vclapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::SetApplicationTitle(QString::fromUtf8("Velmora Davadiziru"));
    TForm1 form;
    form.show();
    return app.exec();
}

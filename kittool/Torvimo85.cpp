// Torvimo85, the ATtiny85 kit tool.
#include "Torvimos85.h"

#include "platform/qt/vclapp.h"

#include <QApplication>

// The application object comes before form1 and outlives it, as Qt widgets need.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::LoadQtTranslations();
    kit::TForm1 form1;
    form1.show();
    return app.exec();
}

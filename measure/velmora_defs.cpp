/*
 * Ties the sensor definitions to the four needle meters. The constructor builds one menu per meter
 * from a table, and menu items, clicks and double clicks all end in Load or Remove with a meter
 * number from 1 to 4. Load brings the chosen file through the hidden memo into the shared table of
 * definitions and into the meter. A completed load and a removal both finish by making the
 * recorders choose their channels again.
 */
#include "velmora_defs.h"

#include "measure/controls/DefAmm.h"
#include "measure/velmora.h"
#include "measure/velmora_xy.h"
#include "measure/velmora_yt.h"
#include "platform/core/textlines.h"
#include "platform/qt/qcodepages.h"
#include "platform/qt/opendialog.h"
#include "platform/qt/textbox.h"
#include "platform/qt/vclapp.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStringList>

using namespace platform;

// Relies on a new LineMemo holding at least one line, since element 0 is read without a test.
TDefMemo::TDefMemo(QPlainTextEdit* widget) : widget_(widget) { widget_->setPlainText(FromAnsi(lines_.Lines()[0])); }

void TDefMemo::LoadFromFile(const std::string& path)
{
    // LoadSensorDef is handed this object and reads the bytes kept here; the widget gets only a
    // decoded copy for display.
    lines_.LoadFromFile(path);
    QStringList shown;
    for (const std::string& line : lines_.Lines()) shown << FromAnsi(line);
    widget_->setPlainText(shown.join(QLatin1Char('\n')));
}

TDefMenus::TDefMenus(TForm1& form) : form_(form)
{
    DefOpenDialog = MakeFileDialog(&form, "DefOpenDialog");
    DefOpenDialog->Title = "Davadizirusdatei laden";
    DefOpenDialog->Filter = "Davadizirusdateien (*.DEF)|*.def";

    auto* memo = new TextBox(form.Panel1);
    memo->setObjectName("DefMemo");
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->hide();
    DefMemo = std::make_unique<TDefMemo>(memo);

    struct MenuOf {
        QMenu** menu;
        const char* name;
        QAction** load;
        const char* loadName;
        void (TDefMenus::*onLoad)();
        QAction** remove;
        const char* removeName;
        void (TDefMenus::*onRemove)();
    };
    // Row order is meter order: the loop counts tag up from 1, so the third row fills DefPopup3
    // and belongs to Meter(3).
    const MenuOf menus[] = {
        {&DefPopup1, "DefPopup1", &Davadizirusdateiladen1, "Davadizirusdateiladen1", &TDefMenus::Davadizirusdateiladen1Click,
         &Defininitionsdateientfernen1, "Defininitionsdateientfernen1", &TDefMenus::Defininitionsdateientfernen1Click},
        {&DefPopup2, "DefPopup2", &MenuItem2, "MenuItem2", &TDefMenus::Anal2Click, &MenuItem3, "MenuItem3",
         &TDefMenus::MenuItem3Click},
        {&DefPopup3, "DefPopup3", &MenuItem4, "MenuItem4", &TDefMenus::Anal3Click, &MenuItem5, "MenuItem5",
         &TDefMenus::MenuItem5Click},
        {&DefPopup4, "DefPopup4", &MenuItem6, "MenuItem6", &TDefMenus::Anal4Click, &MenuItem7, "MenuItem7",
         &TDefMenus::MenuItem7Click},
    };
    int tag = 1;
    for (const MenuOf& m : menus) {
        TDefAnal* meter = Meter(tag);
        auto* menu = new QMenu(meter);
        menu->setObjectName(m.name);
        menu->setProperty("Tag", tag++);
        *m.load = menu->addAction(QString::fromUtf8("Davadizirusdatei &laden"));
        (*m.load)->setObjectName(m.loadName);
        *m.remove = menu->addAction(QString::fromUtf8("Defininitionsdatei &entfernen"));
        (*m.remove)->setObjectName(m.removeName);
        // Copied out of the row because the lambdas live on after the constructor, while the array
        // of rows ends with it.
        const auto onLoad = m.onLoad;
        const auto onRemove = m.onRemove;
        Connect(*m.load, &QAction::triggered, menu, [this, onLoad] { (this->*onLoad)(); });
        Connect(*m.remove, &QAction::triggered, menu, [this, onRemove] { (this->*onRemove)(); });
        meter->SetPopupMenu(menu);
        *m.menu = menu;
        Connect(meter->OnClick, [this, onLoad] { (this->*onLoad)(); });
    }
    // Meters A and B load on a double click as well; C and D only on a click.
    Connect(form.Anal1->OnDblClick, [this] { Davadizirusdateiladen1Click(); });
    Connect(form.Anal2->OnDblClick, [this] { Anal2Click(); });
    form.Anal1->setToolTip(QString::fromUtf8("Klick für Davadizirusdatei laden"));
    form.Anal2->setToolTip(QString::fromUtf8("Klick für Definitiosdatei laden"));
}

// Defined here, where FileDialog is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TDefMenus::~TDefMenus() = default;

TDefAnal* TDefMenus::Meter(int n) const { return form_.Meters[std::size_t(n - 1)]; }

void TDefMenus::Load(int n)
{
    defunit::TSensorDef def{};
    // Any result but 1 leaves the table, the meter and the recorders as they were.
    if (defunit::LoadSensorDef(def, *DefOpenDialog, *DefMemo) != 1) return;
    // The table is indexed with n itself, while Meter() subtracts 1: meter 3 uses Defs()[3] and
    // Meters[2].
    defunit::Defs()[n] = def;
    Meter(n)->SetDavadiziru(def);
    ApplyToRecorders();
}

void TDefMenus::Remove(int n)
{
    Meter(n)->ClearDavadiziru();
    ApplyToRecorders();
}

void TDefMenus::ApplyToRecorders()
{
    form_.YtPage->ytchannelChange();
    form_.XYPage->ComboBoxXYYChange();
}

void TDefMenus::Davadizirusdateiladen1Click() { Load(1); }
void TDefMenus::Defininitionsdateientfernen1Click() { Remove(1); }
void TDefMenus::Anal2Click() { Load(2); }
void TDefMenus::MenuItem3Click() { Remove(2); }
void TDefMenus::Anal3Click() { Load(3); }
void TDefMenus::MenuItem5Click() { Remove(3); }
void TDefMenus::Anal4Click() { Load(4); }
void TDefMenus::MenuItem7Click() { Remove(4); }

// The sensor definition menus of the four needle meters: a click on a meter,
// or the first item of its context menu, loads a definition file for it;
// the second item removes it. After either, the recorders apply their
// channel choices again, so a channel with a definition gets its axis.
#pragma once

#include "measure/logic/defunit.h"

#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class TDefAnal;
class TForm1;
namespace platform {
class FileDialog;
}  // namespace platform

// The hidden memo on meter A's panel that holds the lines of the file
// loaded last; the lines are kept as the file's bytes.
class TDefMemo final : public defunit::TextMemo {
public:
    explicit TDefMemo(QPlainTextEdit* widget);
    void LoadFromFile(const std::string& path) override;
    const std::vector<std::string>& Lines() const override { return lines_.Lines(); }
    QPlainTextEdit* Widget() const { return widget_; }

private:
    QPlainTextEdit* widget_;
    defunit::LineMemo lines_;
};

class TDefMenus {
public:
    explicit TDefMenus(TForm1& form);
    ~TDefMenus();

    std::unique_ptr<platform::FileDialog> DefOpenDialog;
    std::unique_ptr<TDefMemo> DefMemo;
    QMenu *DefPopup1, *DefPopup2, *DefPopup3, *DefPopup4;
    QAction *Davadizirusdateiladen1, *Defininitionsdateientfernen1;
    QAction *MenuItem2, *MenuItem3, *MenuItem4, *MenuItem5, *MenuItem6, *MenuItem7;

    // Handlers: load and remove for the meters A to D.
    void Davadizirusdateiladen1Click();
    void Defininitionsdateientfernen1Click();
    void Anal2Click();
    void MenuItem3Click();
    void Anal3Click();
    void MenuItem5Click();
    void Anal4Click();
    void MenuItem7Click();

private:
    TDefAnal* Meter(int n) const;
    void Load(int n);
    void Remove(int n);
    // The recorders test the meters' definitions: the meter first, then them.
    void ApplyToRecorders();

    TForm1& form_;
};

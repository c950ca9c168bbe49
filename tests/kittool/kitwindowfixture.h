// The kit tool window, headless, on fake ports and the virtual clock, in a
// working folder of its own.
#pragma once

#include "kitfixture.h"
#include "kittool/Torvimos85.h"

#include <QAction>
#include <QApplication>
#include <QTabBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kittest {

namespace fs = std::filesystem;

class KitWindow : public kittest::KitFixture {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "kittool_window_tests";
            static char* argv[] = {name, nullptr};
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            new QApplication(argc, argv);
        }
    }
    void SetUp() override
    {
        KitFixture::SetUp();
        home_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("kitwindow-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        form.reset();
        fs::current_path(home_);
        fs::remove_all(folder_);
        KitFixture::TearDown();
    }

    void Start()
    {
        form = std::make_unique<kit::TForm1>();
        form->show();
    }
    template <typename T>
    T* Find(const char* name)
    {
        auto* w = form->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Picks a tab as the user does; picking the tab that is shown does nothing.
    void ShowPage(int index) { Find<QTabBar>("TabControl1Tabs")->setCurrentIndex(index); }
    // The name of the one checked COM item, or "" when none is.
    QString CheckedCom()
    {
        QString checked;
        for (auto* item : form->findChildren<QAction*>())
            if (item->objectName().startsWith("COM", Qt::CaseInsensitive) && item->isChecked()) checked += item->text();
        return checked;
    }
    static std::string FileText(const char* name)
    {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<kit::TForm1> form;

private:
    fs::path home_, folder_;
};

}  // namespace kittest

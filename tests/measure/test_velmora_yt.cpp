// The Y-t recorder's page in the window, and the picture copy that all
// three recorders share.
#include "measure/velmora.h"
#include "platform/qt/clipboard.h"
#include "support/qtapp.h"
#include "support/velmhardfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class YtWindow : public testsupport::VelmHardFixture {
protected:
    void SetUp() override
    {
        testsupport::QtApp();
        VelmHardFixture::SetUp();
        form = std::make_unique<TForm1>();
        form->Timer1->stop();
    }
    void TearDown() override
    {
        form.reset();
        VelmHardFixture::TearDown();
    }

    std::unique_ptr<TForm1> form;
};

QImage Rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

}  // namespace

TEST_F(YtWindow, PictureCopyIsTheWholeClientAreaWithTheShownPageAndTheStatusBar)
{
    form->show();
    form->SetActivePage(form->TabSheet3);
    form->SetSimpleText("Hardware: Keine, Simulation");
    QApplication::clipboard()->clear();
    form->Kopieren1Click();

    const QImage picture = Rgb32(QApplication::clipboard()->image());
    ASSERT_EQ(picture.size(), form->size());
    const QImage pages = Rgb32(form->PageControl1->grab().toImage());
    const QImage status = Rgb32(form->StatusBar1->grab().toImage());
    EXPECT_EQ(picture.copy(form->PageControl1->geometry()), pages);
    EXPECT_EQ(picture.copy(form->StatusBar1->geometry()), status);
}

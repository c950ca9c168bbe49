#include "platform/qt/rxswitch.h"
#include "support/qtapp.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class RxSwitch : public testing::Test {
protected:
    void SetUp() override
    {
        sw.SetCaption("&3");
        sw.resize(20, 40);
        sw.OnOn = [this](TRxSwitch* s) { events += s->StateOn() ? "on " : "?? "; };
        sw.OnOff = [this](TRxSwitch* s) { events += s->StateOn() ? "?? " : "off "; };
    }
    // Members are built in the order of declaration, and a widget needs the application object, so
    // this has to stand before the switch.
    QApplication& app = testsupport::QtApp();
    TRxSwitch sw;
    std::string events;
};

}  // namespace

TEST_F(RxSwitch, EveryChangeFiresItsEventBeforeTheSetterReturns)
{
    sw.SetStateOn(true);
    EXPECT_EQ(events, "on ");
    sw.SetStateOn(true);  // no change, no event
    sw.SetStateOn(false);
    sw.SetStateOn(false);
    EXPECT_EQ(events, "on off ");
}

TEST_F(RxSwitch, ClickAndToggleKeyToggle)
{
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(10, 25));
    EXPECT_TRUE(sw.StateOn());
    QTest::keyClick(&sw, Qt::Key_Space);
    EXPECT_FALSE(sw.StateOn());
    // Only the left button toggles, so this click must change neither the state nor the log.
    QTest::mouseClick(&sw, Qt::RightButton, {}, QPoint(10, 25));
    EXPECT_FALSE(sw.StateOn());
    EXPECT_EQ(events, "on off ");
}

TEST_F(RxSwitch, PicturesAreFifteenBySixteenColours)
{
    for (const QImage* img : {&TRxSwitch::OnPicture(), &TRxSwitch::OffPicture()}) {
        EXPECT_EQ(img->size(), QSize(15, 26));
        // An image without a palette reports 0 colours, so this also checks that the pictures are
        // indexed ones.
        EXPECT_EQ(img->colorCount(), 16);
    }
    EXPECT_NE(TRxSwitch::OnPicture(), TRxSwitch::OffPicture());
}

// A two-state toggle switch: a caption above a picture of a lever, on or off.
// Every change of StateOn fires OnOn or OnOff before the setter returns,
// whether it came from a click, the toggle key, the caption's accelerator or
// code; setting the state it already has fires nothing.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class TRxSwitch : public QWidget {
public:
    enum TTextPos { tpNone, tpAbove, tpBelow };
    using TNotifyEvent = std::function<void(TRxSwitch* sender)>;

    explicit TRxSwitch(QWidget* parent = nullptr);

    bool StateOn() const { return stateOn_; }
    void SetStateOn(bool on);

    int Tag = 0;
    TNotifyEvent OnOn;
    TNotifyEvent OnOff;

    // "&7": the character after "&" is underlined and Alt+it toggles the switch.
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetTextPosition(TTextPos pos);

    // The pictures drawn for the two states (15 x 26, 16 colours).
    static const QImage& OnPicture();
    static const QImage& OffPicture();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    QString caption_;
    TTextPos textPos_ = tpAbove;
    bool stateOn_ = false;
    int shortcutId_ = 0;
};

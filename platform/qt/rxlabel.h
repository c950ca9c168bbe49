// A label whose text can cast a shadow, drawn on a transparent background.
#pragma once

#include <QWidget>

#include <functional>

class TRxLabel : public QWidget {
public:
    enum TShadowPosition { spLeftTop, spLeftBottom, spRightBottom, spRightTop };

    explicit TRxLabel(QWidget* parent = nullptr);

    // Lines separated by "\n", each centred.
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetTextColor(const QColor& c);
    // A size of 0 draws no shadow.
    void SetShadow(const QColor& colour, int size, TShadowPosition pos = spRightBottom);

    std::function<void(TRxLabel* sender)> OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString caption_;
    QColor textColor_ = Qt::black;
    QColor shadowColor_ = Qt::gray;
    int shadowSize_ = 0;
    TShadowPosition shadowPos_ = spRightBottom;
};

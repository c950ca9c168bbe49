#include "clipboard.h"

#include "platform/qt/qcodepages.h"

#include <QApplication>
#include <QClipboard>
#include <QPixmap>
#include <QWidget>

namespace platform {

QImage FormImage(QWidget* form)
{
    // Rendering the form itself, not the screen: hidden parts of a page that
    // lies under another window are painted too, as the form image does.
    QImage image(form->size(), QImage::Format_RGB32);
    image.fill(form->palette().color(QPalette::Window));
    form->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

void ClipboardSetImage(const QImage& image) { QApplication::clipboard()->setImage(image); }

void ClipboardSetText(std::string_view text) { QApplication::clipboard()->setText(FromAnsi(text)); }

std::string ClipboardText() { return ToAnsi(QApplication::clipboard()->text()); }

}  // namespace platform

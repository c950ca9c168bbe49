#include "filedrops.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// True when the data name at least one local file.
bool CarriesFiles(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// Refuses drags of files in every control of the window. Qt offers a refused
// drag to the control's parents up to the window, and the moves and the drop
// then go to the one that accepted it.
class FileDropsToWindow final : public QObject {
public:
    explicit FileDropsToWindow(QWidget* window) : QObject(window), window_(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FileDropsToWindow() override
    {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::DragEnter) return false;
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control || control == window_ || !window_->isAncestorOf(control)) return false;
        if (!CarriesFiles(*static_cast<QDragEnterEvent*>(event)->mimeData())) return false;
        event->ignore();
        return true;
    }

private:
    QWidget* window_;
};

}  // namespace

std::vector<std::string> DroppedFilePaths(const QMimeData& data)
{
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    return paths;
}

void AcceptDroppedFiles(QWidget* window)
{
    window->setAcceptDrops(true);
    new FileDropsToWindow(window);
}

}  // namespace platform

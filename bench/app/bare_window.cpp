// The floor of the start-up benchmark: a bare Qt widgets program that shows one window of the
// main window's size and, once it has been painted, writes it to the file its one argument
// names and quits, as "zentavo --screenshot FILE --after 0" does with its enabled window.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

constexpr QSize kMainWindowSize{348 * 6 / 4, 248 * 13 / 8};

class CBareWindow : public QWidget {
public:
    explicit CBareWindow(QString shotPath) : m_shotPath(std::move(shotPath)) {
        resize(kMainWindowSize);
    }
    bool Failed() const { return m_bFailed; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (m_bPainted) return;
        m_bPainted = true;
        // After the first picture is on screen, as the program's screenshot timer is.
        QTimer::singleShot(0, this, [this] {
            m_bFailed = !grab().save(m_shotPath, "PNG");
            close();
        });
    }

private:
    QString m_shotPath;
    bool m_bPainted = false;
    bool m_bFailed = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    CBareWindow window(QString::fromLocal8Bit(argv[1]));
    window.show();
    app.exec();
    return window.Failed() ? 1 : 0;
}

/*
 * Answers the desktop's calls on the MPRIS root interface. The identity, desktop entry, URI
 * schemes and MIME types are fixed texts, and Raise and Quit are passed to the media control
 * target, which the adaptor holds by reference.
 */
#include "desktop/mpris_root_adaptor.h"

#include <QTimer>

#include "desktop/desktop_texts.h"
#include "desktop/media_control_target.h"

namespace {

// Copies each C string of a fixed-size array into a QStringList, in array order; N is taken from
// the array's own size.
template <size_t N>
QStringList ToList(const char* const (&texts)[N]) {
    QStringList list;
    for (const char* text : texts) list << QLatin1String(text);
    return list;
}

}  // namespace

CMprisRootAdaptor::CMprisRootAdaptor(CMediaControlTarget& target, QObject* service)
    : QDBusAbstractAdaptor(service), m_target(target) {}

QString CMprisRootAdaptor::Identity() const {
    return QLatin1String(kMprisIdentity);
}

QString CMprisRootAdaptor::DesktopEntry() const {
    return QLatin1String(kMprisDesktopEntry);
}

QStringList CMprisRootAdaptor::SupportedUriSchemes() const {
    return ToList(kSupportedUriSchemes);
}

QStringList CMprisRootAdaptor::SupportedMimeTypes() const {
    return ToList(kSupportedMimeTypes);
}

void CMprisRootAdaptor::Raise() {
    m_target.Raise();
}

// Because the timer is tied to this adaptor, the quit is dropped if the adaptor is destroyed
// before the event loop reaches it.
void CMprisRootAdaptor::Quit() {
    // After the answer: the window closes and the program ends.
    QTimer::singleShot(0, this, [this] { m_target.Quit(); });
}

/*
 * Builds the About dialog: an icon, the product name in a larger font, the version, then a grid of
 * captions beside links for support mail, sales mail and the web site, and an OK button that
 * closes it. AddLink makes each link a CTextLabel, keeps it in m_pLinks by its control id and
 * sends its Notify signal to OnLink. OnLink opens a mail composer or the browser through the
 * launcher and prompt given to the constructor. Link hands a link back by id.
 */
#include "app/about_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "settings/browser_launch.h"
#include "skin/hand_cursor.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_resource_ids.h"
#include "skin/text_label.h"

namespace {

// 249 by 170 dialog units of the reference font.
constexpr QSize kSize{249 * 6 / 4, 170 * 13 / 8};
const QColor kBackground(181, 211, 211);
constexpr int kProductPoints = 14;

QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text, so a caption is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

CAboutDlg::CAboutDlg(CUserPrompt& prompt, CLauncher& launcher, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_launcher(launcher) {
    setWindowTitle(QString::fromLatin1(kAboutTitle));
    resize(kSize);
    // Window and Button get the same colour; the auto-filled background paints the dialog in it.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    colours.setColor(QPalette::Button, kBackground);
    setPalette(colours);
    setAutoFillBackground(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(LoadSkinIcon(kIconApp).pixmap(32, 32));
    QLabel* product = PlainLabel(QString::fromLatin1(kAboutProduct), this);
    QFont productFont = product->font();
    productFont.setPointSize(kProductPoints);
    product->setFont(productFont);

    // No parent yet; addLayout below adopts the grid.
    auto* grid = new QGridLayout;
    grid->addWidget(PlainLabel(QString::fromLatin1(kAboutSupportCaption), this), 0, 0);
    grid->addWidget(AddLink(SupportMailAddress(), kSupportLinkId), 0, 1);
    grid->addWidget(PlainLabel(QString::fromLatin1(kAboutSalesCaption), this), 1, 0);
    grid->addWidget(AddLink(SalesMailAddress(), kSalesLinkId), 1, 1);
    grid->addWidget(PlainLabel(QString::fromLatin1(kAboutWebsiteCaption), this), 2, 0);
    grid->addWidget(AddLink(VendorSiteUrl(), kWebsiteLinkId), 2, 1);
    // The link column takes all spare width.
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(icon);
    layout->addWidget(product);
    layout->addWidget(PlainLabel(QString::fromLatin1(kAboutVersion), this));
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons);
}

CTextLabel* CAboutDlg::AddLink(const QString& text, int id) {
    auto* link = new CTextLabel(text, this);
    link->SetControlId(id);
    link->UseTextColour(QColor(0, 0, 255))
        .UseUnderline(true)
        .UseTransparency(true)
        .UseLinkMode(true, true)
        .UseLinkCursor(GetHandCursor());
    // At least 4 pixels taller than one line of its font.
    link->setMinimumHeight(link->fontMetrics().height() + 4);
    // Only the control id is used; the second Notify argument is ignored.
    connect(link, &CTextLabel::Notify, this, [this](int controlId, int) { OnLink(controlId); });
    // Ids 1 to 3 fill slots 0 to 2; id must be one of the three link ids.
    m_pLinks[id - kSupportLinkId] = link;
    return link;
}

CTextLabel* CAboutDlg::Link(int id) const {
    // Any other id, such as 0 or kTemplateId, gives nullptr.
    if (id < kSupportLinkId || id > kWebsiteLinkId) return nullptr;
    return m_pLinks[id - kSupportLinkId];
}

// Ids other than the three links do nothing.
void CAboutDlg::OnLink(int id) {
    switch (id) {
        case kSupportLinkId:
            OpenMailTo(m_launcher, m_prompt, SupportMailAddress(), this);
            break;
        case kSalesLinkId:
            OpenMailTo(m_launcher, m_prompt, SalesMailAddress(), this);
            break;
        case kWebsiteLinkId:
            OpenWithDefaultBrowser(m_launcher, m_prompt, VendorSiteUrl(), this);
            break;
        default:
            break;
    }
}

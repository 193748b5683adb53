/*
 * Builds the updates window: an intro label, and an address label whose link clicks come back to
 * openPage. The constructor hands the address to the browser once. openPage passes the URL to the
 * shell with a failure callback, which rewords the intro and reports the reason.
 */
#include "frm_www.h"
#include "catalogue/state.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

QString frmWWW::address() { return QStringLiteral(MENSARO_UPDATE_URL); }

frmWWW::frmWWW(AppState &state) : Form(state, FormId::WWW)
{
    setWindowTitle(QStringLiteral("Download Online Updates"));
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    lblIntro = new QLabel(central);
    lblIntro->setObjectName(QStringLiteral("lblIntro"));
    outer->addWidget(lblIntro);
    // The address is HTML-escaped so that characters such as & or < in the build setting show as
    // written and keep the anchor intact.
    auto *link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address().toHtmlEscaped()), central);
    link->setObjectName(QStringLiteral("lblAddress"));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(link, &QLabel::linkActivated, this, &frmWWW::openPage);
    outer->addWidget(link);
    outer->addStretch();
    setCentralWidget(central);

    // The page goes to the browser once, as the window opens.
    lblIntro->setText(
        QStringLiteral("The update page was opened in your web browser. To open it again, click its address:"));
    openPage(address());
}

void frmWWW::openPage(const QString &url)
{
    // The window may be closed before the desktop answers.
    st.shell.open(url, {}, [&dialogs = st.dialogs, intro = QPointer<QLabel>(lblIntro), url](const QString &why) {
        // A null QPointer means the label is already destroyed, so only the message is shown.
        if (intro)
            intro->setText(QStringLiteral("Open this address in a web browser:"));
        dialogs.message(QStringLiteral("The update page could not be handed to a web browser. Open this address "
                                       "in a browser:\n%1\n%2")
                            .arg(url, why));
    });
}

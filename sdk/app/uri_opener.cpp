#include "sdk/app/uri_opener.h"

#include "sdk/app/core_application.h"

bool zvolite::gotoUri(const QString& uri)
{
    KUriOpener* opener = KCoreApplication::services().uris;
    return opener && opener->open(uri);
}

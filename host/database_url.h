#pragma once
// Database URLs as the host takes them: which kind of database a URL names,
// and the URL as it may be shown.

#include "host_database/export.h"

#include <QString>
#include <QStringList>

namespace host {

// True when `url` names a PostgreSQL database: postgresql:// or postgres://,
// the scheme in any letter case.
WMS_HOST_DATABASE_EXPORT bool isPostgresUrl(const QString& url);

// A database URL as it may be shown, printed or logged. Hidden as *** are:
// - the password of the user part: whatever follows the first colon after
//   the scheme's "//" up to the last @ (postgresql://user:***@host:port/db),
//   so that an @, a / or a colon written into it unencoded is hidden too;
// - in a URL without "//" after its scheme (postgresql:/u:pw@h, or u:pw@h
//   where the scheme was left out), everything before the last @ when no
//   colon says where the user name ends;
// - every password=... parameter.
// Schemes are not told apart: a misspelt one is hidden the same way. A text
// without a scheme or without an @ (a SQLite path) stays as it is.
WMS_HOST_DATABASE_EXPORT QString redactedUrl(const QString& url);

// A driver's message about `url` with what redactedUrl hides replaced by ***
// (as written in the URL and percent-decoded).
WMS_HOST_DATABASE_EXPORT QString withoutUrlSecrets(QString text, const QString& url);

}  // namespace host

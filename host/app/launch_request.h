#pragma once

#include "records/json_record.h"

#include <QStringList>

namespace Host {

/// What one start of the program asks for. A second start hands it to the host that runs.
struct LaunchRequest : JsonRecord<LaunchRequest>
{
    enum class Kind : qint32 {
        MainPanel, ///< Sends the files, if there are any.
        SendPanel, ///< For the one file.
        Feedback,
    };

    Kind kind = Kind::MainPanel;
    QStringList files; ///< Absolute paths.
    QString source = "launcher";

    static void describe(auto& fields, auto& self)
    {
        fields.required("kind", self.kind);
        fields.required("files", self.files);
        fields.required("source", self.source);
    }
};

} // namespace Host

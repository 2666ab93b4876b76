#pragma once
// Report files land in a shared temporary folder under fixed names. They are written
// under a private name beside the target and then moved over it, so a file or a link
// that someone else left under the target name is replaced, never written through.
#include <QString>
#include <functional>

// `write` fills the file at the path it is given. Throws AppError naming the target.
void writeExportFile(const QString& path, const std::function<void(const QString& privatePath)>& write);

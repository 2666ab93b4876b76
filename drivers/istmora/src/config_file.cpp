/*
 * Loads the 16-byte configuration record into the process-wide state once. The file's bytes are
 * checked by configFromBytes. When the file cannot be opened, a fresh record is either written to
 * disk or only kept in memory, depending on the caller's choice.
 */
#include "config_file.h"

#include <cstdio>

#include "link.h"

namespace istmora {
namespace {

void createConfigFile(ConfigRecord& record) {
    logLine("Error al abrir el archivo de configuracion, se creará uno nuevo...\r\n");
    // The check is computed over the default bytes, so the file written here passes
    // configFromBytes on the next load.
    record = ConfigRecord{};
    record.lineWidth = kDefaultLineWidth;
    record.check = configCheck(record);
    std::FILE* file = std::fopen(kConfigFileName, "wb");
    if (!file) {
        logLine("No se pudo crear el archivo de configuracion %s\r\n", kConfigFileName);
        return;
    }
    // The raw struct goes out in host byte order. The in-memory record is already set even when
    // creating the file fails.
    std::fwrite(&record, sizeof record, 1, file);
    std::fclose(file);
}

}  // namespace

bool loadConfigRecord(MissingConfig missing) {
    ConfigRecord& record = libraryState().config;
    // A line width other than 0 means the record is already loaded. The function then returns
    // false without reading the file again.
    if (record.lineWidth != 0) return false;
    // "r+b" opens only an existing file. A missing or unopenable file takes the missing path
    // below.
    std::FILE* file = std::fopen(kConfigFileName, "r+b");
    if (!file) {
        if (missing == MissingConfig::Create) {
            createConfigFile(record);
        } else {
            record = ConfigRecord{};
            record.lineWidth = kDefaultLineWidth;
        }
        return false;
    }
    std::uint8_t bytes[sizeof record];
    // A file shorter than 16 bytes gives a short span. configFromBytes treats that as incomplete
    // and falls back to width 40.
    const std::size_t read = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    const ConfigContent content = configFromBytes(std::span(bytes, read));
    if (content.widthRefused)
        logLine("Ancho de linea no valido en %s, se usa %d.\r\n", kConfigFileName, kDefaultLineWidth);
    record = content.record;
    return content.checkMatches;
}

}  // namespace istmora

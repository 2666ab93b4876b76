#include "config_file.h"

#include <cstdio>
#include <cstring>

#include "crc16.h"
#include "link.h"

namespace istmora {
namespace {

constexpr std::size_t kCheckedBytes = 12;

void createConfigFile(ConfigRecord& record) {
    logLine("Error al abrir el archivo de configuracion, se creará uno nuevo...\r\n");
    record = ConfigRecord{};
    record.lineWidth = kDefaultLineWidth;
    record.check = configCheck(record);
    std::FILE* file = std::fopen(kConfigFileName, "wb");
    if (!file) {
        logLine("No se pudo crear el archivo de configuracion %s\r\n", kConfigFileName);
        return;
    }
    std::fwrite(&record, sizeof record, 1, file);
    std::fclose(file);
}

}  // namespace

std::uint32_t configCheck(const ConfigRecord& record) {
    std::uint8_t bytes[sizeof record];
    std::memcpy(bytes, &record, sizeof record);
    return crc16(std::span(bytes, kCheckedBytes));
}

bool loadConfigRecord(MissingConfig missing) {
    ConfigRecord& record = libraryState().config;
    if (record.lineWidth != 0) return false;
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
    ConfigRecord loaded{};
    const bool complete = std::fread(&loaded, sizeof loaded, 1, file) == 1;
    std::fclose(file);
    const bool matches = complete && (loaded.check & 0xFFFF) == configCheck(loaded);
    if (!matches) loaded.lineWidth = 0;
    if (loaded.lineWidth == 0) loaded.lineWidth = kDefaultLineWidth;
    record = loaded;
    return matches;
}

}  // namespace istmora

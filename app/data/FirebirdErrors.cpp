/*
 * Turns an English engine message into a Spanish cause followed by the engine text. The trimmed
 * text is checked against a fixed table of causes in table order. The first entry with any
 * matching phrase, ignoring case, decides the cause, and text that matches no entry gets a general
 * cause.
 */
#include "FirebirdErrors.h"

#include <QStringList>

namespace {
struct KnownCause {
    // A single match among these phrases is enough.
    QStringList signs;  // any of these in the engine's text
    // Spanish text in UTF-8, converted with fromUtf8 when used.
    const char* cause;
};

// Most specific first: the engine often adds a general line under a specific one.
const KnownCause kCauses[] = {
    {{"incompatible with current"},
     "otro programa tiene abierta la base de datos con otra configuración del motor; ciérrelo, "
     "o ábrala con la configuración de TarnelKAV (modo SuperClassic y su carpeta de bloqueos)"},
    {{"is not installed", "CHARACTER SET"},
     "el motor no tiene el juego de caracteres de esta base de datos (falta la carpeta intl del motor)"},
    {{"Cannot transliterate"}, "un texto o una ruta tiene letras que el juego de caracteres no admite"},
    {{"unsupported on-disk structure"},
     "la base de datos es de otra versión de Firebird; conviértala con una copia de seguridad (gbak) "
     "hecha con su versión y restaurada con esta"},
    {{"File size is less than expected", "not a valid database", "wrong page type", "appears corrupt",
      "checksum"},
     "el archivo no es una base de datos de Firebird, o está incompleto o dañado"},
    {{"Permission denied"}, "no hay permiso para leer y escribir el archivo"},
    {{"No such file or directory", "Error while trying to open file"},
     "el archivo no existe o su carpeta no es accesible"},
    {{"No space left"}, "el disco está lleno"},
    {{"Read-only file system"}, "el disco es de solo lectura"},
    {{"Error while trying to create file", "File exists"}, "no se puede crear el archivo en esa carpeta"},
    {{"user name and password are not defined"},
     "el servidor no acepta el usuario SYSDBA con la clave configurada (database/password)"},
    {{"Unable to complete network request", "Failed to establish a connection"},
     "el servidor de base de datos no responde; revise que esté en marcha y su dirección"},
    {{"shutdown"}, "la base de datos está cerrada por el administrador (shutdown)"},
    {{"lock conflict", "update conflicts", "deadlock", "lock time-out"},
     "otro puesto u otro programa está modificando el mismo registro"},
};
}

QString explainEngineError(const QString& engineText)
{
    const QString text = engineText.trimmed();
    // The table's order wins, not the phrase's place in the text: a message with both "Error while
    // trying to open file" and "Permission denied" is reported as a permission problem.
    for (const KnownCause& known : kCauses)
        for (const QString& sign : known.signs)
            if (text.contains(sign, Qt::CaseInsensitive))
                return QString("%1 (motor: %2)").arg(QString::fromUtf8(known.cause), text);
    // Also reached for empty text, which leaves "(motor: )" at the end.
    return QString("error del motor de base de datos (motor: %1)").arg(text);
}

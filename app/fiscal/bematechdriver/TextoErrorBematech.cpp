/*
 * Maps a library result code to the operator's text. Code 1 gives the empty string that callers
 * test for success, and 0 and each listed negative code have their own message. Any other code
 * gives "Error Desconocido: " followed by the number, so -9 gives "Error Desconocido: -9".
 */
#include "uComandosBematech.h"

#include <map>

QString TextoErrorBematech(int code)
{
    static const std::map<int, const char*> texts{
        {1, ""},
        {0, "Error de comunicación !"},
        {-1, "Error de ejecución en la función. Verifique!"},
        {-2, "Parámetro inválido !"},
        {-3, "Alicuota no programada !"},
        {-4, "Archivo BemaFI32.INI no encontrado. Verifique!"},
        {-5, "Error al abrir el puerto de comunicación"},
        {-6, "Impresora colgada o desconectada"},
        {-7, "Banco no registrado en el archivo BemaFI32.ini"},
        {-8, "Error al crear o Grabar en el archivo Retorno.txt o Status.txt"},
        {-18, "No fue posible abrir el archivo INTPOS.001 !"},
        {-19, "Parámetro diferentes !"},
        {-20, "Transación cancelada por el Operador !"},
        {-21, "La transación no fue aprobada !"},
        {-22, "No fue posible terminar la impresión !"},
        {-23, "No fue posible terminar la operação !"},
        {-24, "Forma de pago no programada."},
        {-25, "Totalizador no fiscal no programado."},
        {-26, "Transación ya efectuada !"},
        {-28, "No hay informaciones para serem impresas !"},
    };
    const auto found = texts.find(code);
    if (found == texts.end())
        return "Error Desconocido: " + QString::number(code);
    // The texts are UTF-8 literals, so they are decoded with fromUtf8 to keep their accented
    // letters.
    return QString::fromUtf8(found->second);
}

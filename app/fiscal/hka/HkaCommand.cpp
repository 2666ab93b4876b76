/*
 * Parses a single HKA printer command string into a typed command or a Refusal. parseHkaCommand
 * picks a parser from the first character through the families table and hands it the whole
 * string. Each parser checks its fixed-width digit fields and returns an item, header line,
 * discount, comment, subtotal, cancellation, payment, report, reprint or status request. An empty
 * or unknown command is refused as InvalidCommand, and a command with a malformed value as
 * InvalidValue.
 */
#include "HkaCommand.h"

#include "HkaCodes.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

namespace fiscal::hka {
namespace {

// Every format error found by the parsers below is reported with the InvalidValue code.
Refusal invalidValue(std::string reason) { return {error::InvalidValue, std::move(reason)}; }

bool allDigits(std::string_view text)
{
    // An empty field counts as not numeric, so a missing field is refused.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::int64_t number(std::string_view digits)
{
    // No sign and no overflow check; the callers pass at most 12 digits, well within the range of
    // int64.
    std::int64_t value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// DDMMYY, years 2000..2099.
std::optional<std::chrono::year_month_day> dateDDMMYY(std::string_view text)
{
    if (text.size() != 6 || !allDigits(text))
        return std::nullopt;
    // Example: "310124" gives day 31, month 01, year 2024; "310224" fails ok() because February
    // has no 31st.
    std::chrono::year_month_day date{std::chrono::year(2000 + static_cast<int>(number(text.substr(4, 2)))),
                                     std::chrono::month(static_cast<unsigned>(number(text.substr(2, 2)))),
                                     std::chrono::day(static_cast<unsigned>(number(text.substr(0, 2))))};
    if (!date.ok())
        return std::nullopt;
    return date;
}

std::string showDate(std::string_view ddmmyy)
{
    // Does not validate its input; it is only called on text that dateDDMMYY has accepted.
    // "150324" becomes "15/03/2024".
    return std::string(ddmmyy.substr(0, 2)) + "/" + std::string(ddmmyy.substr(2, 2)) + "/20"
           + std::string(ddmmyy.substr(4, 2));
}

std::string showRange(std::string_view from, std::string_view to)
{
    return "DEL " + std::string(from) + " AL " + std::string(to);
}

// A date range DDMMYY + DDMMYY (each optionally after a "0" filler) as the report's detail.
std::optional<std::string> dateRange(std::string_view from, std::string_view to)
{
    // An end date equal to the start date is accepted; only an end before the start is refused.
    auto start = dateDDMMYY(from);
    auto end = dateDDMMYY(to);
    if (!start || !end || *end < *start)
        return std::nullopt;
    return showRange(showDate(from), showDate(to));
}

std::optional<std::string> numberRange(std::string_view from, std::string_view to)
{
    // The numbers are shown as given, leading zeros included: "0000012" and "0000020" give "DEL
    // 0000012 AL 0000020".
    if (!allDigits(from) || !allDigits(to) || number(to) < number(from))
        return std::nullopt;
    return showRange(from, to);
}

// ---- items ----------------------------------------------------------------

struct ItemPrefix {
    // Document kind, tax rate 0 to 3, and the length of the prefix before the price (1 or 2
    // characters).
    DocumentKind kind;
    int rate;
    std::size_t length;
};

std::optional<ItemPrefix> itemPrefix(std::string_view command)
{
    // For an invoice, the rate is the character's position in this string: ' ' gives 0, '!' 1, '"'
    // 2 and '#' 3.
    static constexpr std::string_view invoiceRates = " !\"#";
    if (auto rate = invoiceRates.find(command[0]); rate != std::string_view::npos)
        return ItemPrefix{DocumentKind::Invoice, static_cast<int>(rate), 1};
    if (command.size() < 2 || command[1] < '0' || command[1] > '3')
        return std::nullopt;
    // Reached only from the 'd' and '`' entries of families: 'd' gives a credit note and '`' a
    // debit note. Example: "d2..." is a credit note at rate 2 with a two-character prefix.
    auto kind = command[0] == 'd' ? DocumentKind::CreditNote : DocumentKind::DebitNote;
    return ItemPrefix{kind, command[1] - '0', 2};
}

ParsedCommand parseItem(std::string_view command)
{
    auto prefix = itemPrefix(command);
    if (!prefix)
        return invalidValue("tasa de impuesto desconocida en el articulo");
    auto rest = command.substr(prefix->length);
    // Right after the prefix come a 10-digit price and an 8-digit quantity, read as integers.
    if (rest.size() < 18 || !allDigits(rest.substr(0, 18)))
        return invalidValue("el articulo necesita precio de 10 digitos y cantidad de 8 digitos");
    auto fields = rest.substr(18);
    // The search starts at 1 to find the bar that closes the code. "|A1| Pan" gives code "A1" and
    // description "Pan". The code may be empty ("|| x"), and so may the description ("|A1| ").
    auto codeEnd = fields.find('|', 1);
    if (fields.empty() || fields[0] != '|' || codeEnd == std::string_view::npos || codeEnd + 1 >= fields.size()
        || fields[codeEnd + 1] != ' ')
        return invalidValue("el articulo necesita \"|codigo| descripcion\" tras la cantidad");
    return ItemLine{prefix->kind, prefix->rate, number(rest.substr(0, 10)), number(rest.substr(10, 8)),
                    std::string(fields.substr(1, codeEnd - 1)), std::string(fields.substr(codeEnd + 2))};
}

// ---- header, comments, subtotal, payments ---------------------------------

ParsedCommand parseHeaderLine(std::string_view command)
{
    static constexpr std::string_view tags = "RSF123456";
    // The second character picks the header line, and the rest of the command, possibly empty, is
    // its text.
    if (command.size() < 2 || tags.find(command[1]) == std::string_view::npos)
        return invalidValue("linea de encabezado desconocida");
    return HeaderLine{command[1], std::string(command.substr(2))};
}

ParsedCommand parseDiscount(std::string_view command)
{
    // Exactly "p-" plus four digits: "p-1000" gives Discount 1000.
    if (command.size() != 6 || command[1] != '-' || !allDigits(command.substr(2)))
        return invalidValue("el descuento es \"p-\" con 4 digitos");
    return Discount{static_cast<int>(number(command.substr(2)))};
}

// Everything after '@' is the comment text, which may be empty.
ParsedCommand parseComment(std::string_view command) { return Comment{std::string(command.substr(1))}; }

ParsedCommand parseExactly(std::string_view command, HkaCommand parsed)
{
    // Used for '3', '7' and 'E', which must carry nothing after the letter.
    if (command.size() != 1)
        return invalidValue("comando de un solo caracter con datos de mas");
    return parsed;
}

ParsedCommand parseWholePayment(std::string_view command)
{
    // Example: "101" is payment form 1 with no amount, meaning the whole payment; form "00" is
    // refused.
    if (command.size() != 3 || !allDigits(command.substr(1)) || number(command.substr(1)) == 0)
        return invalidValue("el pago total es \"1\" y la forma de pago con 2 digitos");
    return Payment{static_cast<int>(number(command.substr(1))), std::nullopt};
}

ParsedCommand parsePartialPayment(std::string_view command)
{
    // Example: "201000000012550" is form 01 with 12550 as the amount; a zero form or a zero amount
    // is refused.
    if (command.size() != 15 || !allDigits(command.substr(1)) || number(command.substr(1, 2)) == 0)
        return invalidValue("el pago parcial es \"2\", la forma de pago con 2 digitos y el monto con 12");
    auto cents = number(command.substr(3));
    if (cents == 0)
        return invalidValue("pago parcial sin monto");
    return Payment{static_cast<int>(number(command.substr(1, 2))), cents};
}

// ---- reports --------------------------------------------------------------

struct AuditKind {
    // The letter that asks for a number range, the letter that asks for a date range, and the
    // report caption.
    char numberLetter;
    char dateLetter;
    const char* caption;
};

// Order matters, because parseAuditRange returns at the first matching entry. For 'r', 'w' and 'U'
// one letter serves both forms.
constexpr std::array<AuditKind, 15> auditKinds = {{
    {'F', 'f', "Facturas"},
    {'C', 'c', "Notas de Credito"},
    {'D', 'd', "Notas de Debito"},
    {'T', 't', "Facturas y Notas de Credito"},
    {'X', 'x', "Reporte X"},
    {'Z', 'z', "Reporte Z"},
    {'r', 'r', "Ram Clear"},
    {'w', 'w', "Copias"},
    {'Y', 'y', "Error de Hardware"},
    {'E', 'e', "Lectura de Memoria Fiscal"},
    {'S', 's', "Documento no Fiscal (Excepto RAM Clear, Copias y Reporte X)"},
    {'A', 'a', "Documento No Fiscal"},
    {'N', 'n', "Todos Los Documentos, Excepto  Copias y Bloqueos"},
    {'*', '@', "Todos los Documentos"},
    {'U', 'U', "Ultimo Documento"},
}};

Report auditReport(const AuditKind& kind, std::string detail)
{
    return Report{ReportKind::Other, std::string("MEMORIA DE AUDITORIA: ") + kind.caption, std::move(detail)};
}

std::optional<Reprint> reprint(char letter, std::string_view range)
{
    static constexpr std::string_view letters = "FCD";
    auto index = letters.find(letter);
    if (index == std::string_view::npos)
        return std::nullopt;
    // Only F, C and D give copies: their position in "FCD" plus one becomes the DocumentKind value
    // 1, 2 or 3, read from two 7-digit numbers.
    return Reprint{static_cast<DocumentKind>(index + 1), number(range.substr(0, 7)), number(range.substr(7))};
}

// "R" + letter + range: copies for F, C and D by number, otherwise an audit-memory report.
// Letters that serve both forms take the date form when the range reads as two dates.
ParsedCommand parseAuditRange(char letter, std::string_view range)
{
    for (const auto& kind : auditKinds) {
        // The date form needs a '0' at positions 0 and 7 followed by two valid dates, e.g.
        // "0010124" + "0310124". If the dates fail, the number form may still match the same
        // letter.
        if (kind.dateLetter == letter && range[0] == '0' && range[7] == '0') {
            if (auto detail = dateRange(range.substr(1, 6), range.substr(8)))
                return auditReport(kind, *detail);
        }
        if (kind.numberLetter == letter) {
            auto detail = numberRange(range.substr(0, 7), range.substr(7));
            // A bad number range is refused at once, with no later entry tried.
            if (!detail)
                return invalidValue("rango de numeros invalido");
            if (auto copies = reprint(letter, range))
                return *copies;
            return auditReport(kind, *detail);
        }
    }
    return invalidValue("rango invalido para el reporte de auditoria");
}

ParsedCommand parseAuditReport(std::string_view command)
{
    // "RK" takes the rest of the command as the RUC/CIF text without checking it.
    if (command.size() >= 2 && command[1] == 'K') {
        if (command.size() == 2)
            return invalidValue("reporte por RUC/CIF sin RUC");
        return Report{ReportKind::Other, "MEMORIA DE AUDITORIA: Documentos por RUC/CIF",
                      std::string(command.substr(2))};
    }
    // "R", the letter and a 14-character range: 16 characters in total.
    if (command.size() != 16)
        return invalidValue("el reporte de auditoria es \"R\", una letra y 14 caracteres");
    return parseAuditRange(command[1], command.substr(2));
}

const char* fiscalMemoryType(char type)
{
    switch (type) {
    case 'A': return "Reporte Detallado";
    case 'S': return "Resumen de Totales";
    case 'M': return "Resumen Mensual";
    default: return nullptr;
    }
}

ParsedCommand parseFiscalMemoryReport(std::string_view command)
{
    // Apart from the exact "I0X" and "I0Z", a report needs 15 characters: 'I', then '2' for dates
    // or '3' for numbers, a type letter, and two 6-character bounds.
    if (command == "I0X")
        return Report{ReportKind::X, "REPORTE X", ""};
    if (command == "I0Z")
        return Report{ReportKind::Z, "REPORTE Z", ""};
    if (command.size() != 15 || (command[1] != '2' && command[1] != '3'))
        return invalidValue("reporte de memoria fiscal desconocido");
    const char* type = fiscalMemoryType(command[2]);
    if (!type)
        return invalidValue("tipo de reporte de memoria fiscal desconocido");
    // Example: "I2A010124310124" gives "MEMORIA FISCAL: Reporte Detallado" with "DEL 01/01/2024 AL
    // 31/01/2024".
    auto detail = command[1] == '2' ? dateRange(command.substr(3, 6), command.substr(9))
                                    : numberRange(command.substr(3, 6), command.substr(9));
    if (!detail)
        return invalidValue("rango invalido para el reporte de memoria fiscal");
    return Report{ReportKind::Other, std::string("MEMORIA FISCAL: ") + type, *detail};
}

ParsedCommand parseStatusRequest(std::string_view command)
{
    if (command != "S1" && command != "S2")
        return invalidValue("estado desconocido");
    // Only "S1" and "S2" are accepted, giving status request 1 or 2.
    return StatusRequest{command[1] - '0'};
}

using Parser = ParsedCommand (*)(std::string_view);

struct Family {
    char first;
    Parser parse;
};

// The table is searched in order by first character. The lambdas capture nothing, so they convert
// to Parser function pointers.
constexpr std::array<Family, 17> families = {{
    {'j', parseHeaderLine},
    {' ', parseItem},
    {'!', parseItem},
    {'"', parseItem},
    {'#', parseItem},
    {'d', parseItem},
    {'`', parseItem},
    {'p', parseDiscount},
    {'@', parseComment},
    {'3', [](std::string_view c) { return parseExactly(c, Subtotal{}); }},
    {'7', [](std::string_view c) { return parseExactly(c, CancelDocument{}); }},
    {'E', [](std::string_view c) {
         return parseExactly(c, Report{ReportKind::Other, "ESTADO DE LA MEMORIA DE AUDITORIA", ""});
     }},
    {'1', parseWholePayment},
    {'2', parsePartialPayment},
    {'R', parseAuditReport},
    {'I', parseFiscalMemoryReport},
    {'S', parseStatusRequest},
}};

}  // namespace

ParsedCommand parseHkaCommand(std::string_view command)
{
    // This check also guarantees that command[0] exists for every parser.
    if (command.empty())
        return Refusal{error::InvalidCommand, "comando vacio"};
    // The explicit length 3 keeps the NUL character in the search set; built from a plain C
    // string, the set would stop at the NUL.
    if (command.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos)
        return invalidValue("el comando contiene un salto de linea o un caracter nulo");
    for (const auto& family : families) {
        if (family.first == command[0])
            return family.parse(command);
    }
    // A first character with no entry in families is refused as InvalidCommand, not InvalidValue.
    return Refusal{error::InvalidCommand, "comando desconocido"};
}

}  // namespace fiscal::hka

/*
 * Parses the request file's lines into records, checking each against a fixed catalogue of tags
 * and exact field counts. Every nonblank line must be one bracketed record whose tag name picks a
 * catalogue entry. The rest is split at commas, except for text records, whose whole remainder is
 * one field. The same catalogue gives tagName its spelling.
 */
#include "request_record.h"

#include <array>
#include <optional>

#include "spooler_errors.h"

namespace {

struct TagRule {
  Tag tag;
  std::string_view name;
  std::size_t fieldCount;
};

// Counts are exact. A tag taking 0 fields must appear with no comma: "<CERRAR_CF>" passes, but
// "<CERRAR_CF,>" holds one empty field and is refused.
constexpr std::array<TagRule, 12> kCatalogue = {{
    {Tag::ObtenerEstadoImp, "OBTENER_ESTADO_IMP", 0},
    {Tag::ObtenerFechaHora, "OBTENER_FECHA_HORA", 0},
    {Tag::ObtenerSerial, "OBTENER_SERIAL", 0},
    {Tag::AbrirCf, "ABRIR_CF", 10},
    {Tag::TextoCf, "TEXTO_CF", 1},
    {Tag::ItemCf, "ITEM_CF", 7},
    {Tag::SubtotalCf, "SUBTOTAL_CF", 1},
    {Tag::PagoCf, "PAGO_CF", 4},
    {Tag::CerrarCf, "CERRAR_CF", 0},
    {Tag::BusquedaReimpresion, "BUSQUEDA_REIMPRESION", 3},
    {Tag::ReporteX, "REPORTE_X", 0},
    {Tag::ReporteZ, "REPORTE_Z", 0},
}};

// Matching is case-sensitive, so "abrir_cf" is an unknown tag.
const TagRule* findRule(std::string_view name) {
  for (const auto& rule : kCatalogue) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

const TagRule& ruleOf(Tag tag) {
  for (const auto& rule : kCatalogue) {
    if (rule.tag == tag) return rule;
  }
  throw std::logic_error("tag missing from the catalogue");
}

// Always yields at least one field and keeps empty ones, so n commas give n+1 fields: "a,,b" gives
// "a", "", "b".
std::vector<std::string> splitAtCommas(std::string_view text) {
  std::vector<std::string> fields;
  for (;;) {
    const auto comma = text.find(',');
    fields.emplace_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

RequestRecord parseLine(std::string_view line, int lineNumber) {
  if (line.size() < 2 || line.front() != '<' || line.back() != '>') {
    throw RequestError(RefusalReason::Syntax, lineNumber, "a record must be <TAG,fields>");
  }
  const std::string_view inside = line.substr(1, line.size() - 2);
  const auto comma = inside.find(',');
  const std::string_view name = inside.substr(0, comma);
  const TagRule* rule = findRule(name);
  if (!rule) {
    throw RequestError(RefusalReason::Syntax, lineNumber, "unknown tag " + std::string(name));
  }

  // endsWithDash stays false for every tag but the text record.
  RequestRecord record{lineNumber, rule->tag, {}, false};
  if (comma != std::string_view::npos) {
    std::string_view rest = inside.substr(comma + 1);
    // "TEXTO_CF,Gracias-" gives the field "Gracias" with endsWithDash set. "TEXTO_CF," gives one
    // empty field, which is accepted. "TEXTO_CF" with no comma gives 0 fields and is refused.
    if (rule->tag == Tag::TextoCf) {
      // The text is taken whole: footers and references may hold commas of their own.
      record.endsWithDash = !rest.empty() && rest.back() == '-';
      if (record.endsWithDash) rest.remove_suffix(1);
      record.fields.emplace_back(rest);
    } else {
      record.fields = splitAtCommas(rest);
    }
  }
  if (record.fields.size() != rule->fieldCount) {
    throw RequestError(RefusalReason::Syntax, lineNumber,
                       std::string(name) + " takes " + std::to_string(rule->fieldCount) +
                           " fields, found " + std::to_string(record.fields.size()));
  }
  return record;
}

}  // namespace

std::string_view tagName(Tag tag) { return ruleOf(tag).name; }

std::vector<RequestRecord> parseRequestRecords(const std::vector<std::string>& lines) {
  std::vector<RequestRecord> records;
  // Blank lines are skipped but still counted, so i + 1 names the line as it stands in the file.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    records.push_back(parseLine(lines[i], static_cast<int>(i + 1)));
  }
  return records;
}

#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class Tag {
  ObtenerEstadoImp,
  ObtenerFechaHora,
  ObtenerSerial,
  AbrirCf,
  TextoCf,
  ItemCf,
  SubtotalCf,
  PagoCf,
  CerrarCf,
  BusquedaReimpresion,
  ReporteX,
  ReporteZ,
};

std::string_view tagName(Tag tag);

// One line of the request file: "<" TAG "," fields ">"; a text record may end in "->".
struct RequestRecord {
  int lineNumber = 0;
  Tag tag = Tag::ObtenerEstadoImp;
  std::vector<std::string> fields;
  bool endsWithDash = false;  // text records only
};

// Checks the form of every line and the number of fields of every tag. Empty lines are
// skipped. Throws RequestError (Syntax) naming the first bad line.
std::vector<RequestRecord> parseRequestRecords(const std::vector<std::string>& lines);

# Links `target` with a version script that exports exactly the functions its header
# declares with `macro`.  Hidden visibility alone still lets the C++ library's inline
# statics through to the dynamic symbol table.
function(zelt_export_header_names target header macro)
  file(STRINGS ${header} declarations REGEX "^${macro} ")
  set(names "")
  foreach(declaration IN LISTS declarations)
    string(REGEX MATCH "([A-Za-z_][A-Za-z_0-9]*) *\\(" ignored "${declaration}")
    string(APPEND names "    ${CMAKE_MATCH_1};\n")
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}-exports.map)
  file(WRITE ${script} "{\n  global:\n${names}  local: *;\n};\n")
  target_link_options(${target} PRIVATE "-Wl,--version-script=${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
endfunction()

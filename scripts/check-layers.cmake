# Refuses every include of the project's own headers that reaches a higher layer:
#   common (src/core, src/protocol)  includes common only
#   data   (src/data, */*_store.*)   includes common and data
#   server (server/)                 includes common and server
#   devices (src/platform, src/printing) includes common, data and devices: the shell and the windows
#                                    stand on them, never the other way
# gui (every other file under src/) may include all of the front desk's layers.
# Beside the layers, each feature folder (members, checkout, ...) includes no other feature folder: what
# several features use stands in the shared sale services (src/sales), which include no feature, and
# a feature opens another's window through the shell (src/app).
cmake_minimum_required(VERSION 3.25)

function(layer_of path out)
  if(path MATCHES "^src/(core|protocol)/")
    set(${out} common PARENT_SCOPE)
  elseif(path MATCHES "^src/data/" OR path MATCHES "^src/[a-z_]+/[a-z_]+_store\\.(h|cpp)$")
    set(${out} data PARENT_SCOPE)
  elseif(path MATCHES "^src/(platform|printing)/")
    set(${out} devices PARENT_SCOPE)
  elseif(path MATCHES "^server/")
    set(${out} server PARENT_SCOPE)
  else()
    set(${out} gui PARENT_SCOPE)
  endif()
endfunction()

# The feature folder of a path; empty for the layers below, the shell and the shared services.
function(feature_of path out)
  string(REGEX MATCH "^src/([a-z_]+)/" folder "${path}")
  set(name "${CMAKE_MATCH_1}")
  if(NOT folder OR name MATCHES "^(core|protocol|data|platform|printing|app|sales)$")
    set(name "")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

set(allowed_common common)
set(allowed_data common data)
set(allowed_server common server)
set(allowed_devices common data devices)
set(allowed_gui common data devices gui)

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp
     ${SOURCE_DIR}/server/*.h ${SOURCE_DIR}/server/*.cpp)
set(faults "")
foreach(file ${files})
  layer_of(${file} layer)
  feature_of(${file} feature)
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    if(header MATCHES "^server/")
      set(target server/x)
    else()
      set(target src/${header})
    endif()
    layer_of(${target} header_layer)
    if(NOT header_layer IN_LIST allowed_${layer})
      string(APPEND faults "  ${file} (${layer}) includes ${header} (${header_layer})\n")
    endif()
    feature_of(${target} header_feature)
    if(header_feature AND NOT header_feature STREQUAL feature)
      if(file MATCHES "^src/sales/")
        string(APPEND faults "  ${file} (shared services) includes ${header} (feature ${header_feature})\n")
      elseif(feature)
        string(APPEND faults "  ${file} (feature ${feature}) includes ${header} (feature ${header_feature})\n")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes across the layers or between feature folders:\n${faults}")
endif()

# kalo_resource(TYPE NAME_OR_NUMBER FILE)
# Adds one file to the module's resource table (resources/CMakeLists.txt writes the table).
# A file made by a custom command in another folder also needs
# add_dependencies(kalo_resources <the target that makes it>).
set(KALO_RESOURCES "" CACHE INTERNAL "")
set(KALO_RESOURCE_FILES "" CACHE INTERNAL "")
function(kalo_resource type name file)
  set(KALO_RESOURCES "${KALO_RESOURCES};${type}|${name}|${file}" CACHE INTERNAL "")
  set(KALO_RESOURCE_FILES "${KALO_RESOURCE_FILES};${file}" CACHE INTERNAL "")
endfunction()

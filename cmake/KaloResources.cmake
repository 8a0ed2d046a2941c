# kalo_resource(TYPE NAME_OR_NUMBER FILE)
# Adds one file to the module's resource table. The table target is made first (the top-level
# list adds resources/ before every other folder) and collects its entries in target properties
# that are read when the build files are generated, so any folder may add resources. A file made
# by a custom command in another folder also needs add_dependencies(kalo_resources <its target>).
function(kalo_resource type name file)
  set_property(TARGET kalo_resources APPEND PROPERTY KALO_RESOURCE_ENTRIES "${type}|${name}|${file}")
  set_property(TARGET kalo_resources APPEND PROPERTY KALO_RESOURCE_FILES "${file}")
endfunction()

# Qt resources for a layer's target. Qt's own command hands every target that links the layer
# Qt Core's headers along with the resource objects; here they get the objects and the link to
# Qt Core only, so that Qt stays inside the platform's sources.
function(sonvale_resources target name)
  qt_add_resources(${target} ${name} ${ARGN} OUTPUT_TARGETS resource_targets)
  foreach(resource_target IN LISTS resource_targets)
    set_property(TARGET ${resource_target} PROPERTY INTERFACE_LINK_LIBRARIES "$<LINK_ONLY:Qt6::Core>")
  endforeach()
endfunction()

# Copies the pricing program's data files (resource file, picture library,
# fonts) from the demo disk folder DEMO, and the launcher stand-in STANDIN,
# into OUT.
file(GLOB _art ${DEMO}/quovantd.res ${DEMO}/quovantd.glb ${DEMO}/*.SET ${STANDIN})
file(MAKE_DIRECTORY ${OUT})
if(_art)
  file(COPY ${_art} DESTINATION ${OUT})
endif()

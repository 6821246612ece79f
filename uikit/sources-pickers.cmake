# The desktop and window pickers and the cursor guards, and the window picker's pictures.
list(APPEND UIKIT_PICTURES res/picker-icon.png res/picker-cursor.png)

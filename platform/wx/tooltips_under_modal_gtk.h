// While a modal window holds the input, the windows it blocks show no tooltips: a tooltip on the
// screen goes as the modal window opens, and one that the pointer resting on a blocked window
// asks for is not shown. The toolkit shows the tooltips of every window under the pointer,
// blocked or not, and takes them away only for its menus: a button's tooltip stayed on the screen
// with the question its click had asked. The modal window's own widgets keep their tooltips, and
// every window has them again once the modal window has gone.
//
// GUI thread only. Once per process, before the first window is shown; later calls do nothing.
#pragma once

void KeepTooltipsOffBlockedWindows();

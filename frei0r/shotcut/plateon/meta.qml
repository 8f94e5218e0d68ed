import QtQuick 2.0
import org.shotcut.qml 1.0

// A still picture laid over the video, placed and with an opacity.
Metadata {
    type: Metadata.Filter
    name: qsTr("Plateon Picture Overlay")
    keywords: qsTr('picture logo overlay watermark') + ' nodera'
    mlt_service: 'frei0r.plateon'
    qml: 'ui.qml'

    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter { name: qsTr('Left edge'); property: 'left'; isCurve: true; minimum: -1; maximum: 2 },
            Parameter { name: qsTr('Top edge'); property: 'top'; isCurve: true; minimum: -1; maximum: 2 },
            Parameter { name: qsTr('Right edge'); property: 'right'; isCurve: true; minimum: -1; maximum: 2 },
            Parameter { name: qsTr('Bottom edge'); property: 'bottom'; isCurve: true; minimum: -1; maximum: 2 },
            Parameter { name: qsTr('Opacity'); property: 'opacity'; isCurve: true; minimum: 0; maximum: 1 }
        ]
    }
}

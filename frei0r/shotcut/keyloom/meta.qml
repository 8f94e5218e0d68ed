import QtQuick 2.0
import org.shotcut.qml 1.0

// A movie clip laid over the video, keyed out by colour.
Metadata {
    type: Metadata.Filter
    name: qsTr("Keyloom Keyed Clip Overlay")
    keywords: qsTr('green screen chroma key clip overlay') + ' nodera'
    mlt_service: 'frei0r.keyloom'
    qml: 'ui.qml'

    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        parameters: [
            Parameter { name: qsTr('Left edge'); property: 'left'; isCurve: true; minimum: -1; maximum: 2 },
            Parameter { name: qsTr('Top edge'); property: 'top'; isCurve: true; minimum: -1; maximum: 2 },
            Parameter { name: qsTr('Right edge'); property: 'right'; isCurve: true; minimum: -1; maximum: 2 },
            Parameter { name: qsTr('Bottom edge'); property: 'bottom'; isCurve: true; minimum: -1; maximum: 2 },
            Parameter { name: qsTr('Tolerance'); property: 'tolerance'; isCurve: true; minimum: 0; maximum: 1 },
            Parameter { name: qsTr('Transparency'); property: 'transparency'; isCurve: true; minimum: 0; maximum: 1 },
            Parameter { name: qsTr('Smoothing'); property: 'smoothing'; isCurve: true; minimum: 0; maximum: 1 }
        ]
    }
}
